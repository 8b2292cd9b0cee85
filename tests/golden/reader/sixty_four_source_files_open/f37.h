#include f38.h
