#include f31.h
