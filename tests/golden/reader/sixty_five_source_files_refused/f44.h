#include f45.h
