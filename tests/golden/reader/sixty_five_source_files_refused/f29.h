#include f30.h
