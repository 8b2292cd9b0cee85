#include f51.h
