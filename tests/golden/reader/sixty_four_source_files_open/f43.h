#include f44.h
