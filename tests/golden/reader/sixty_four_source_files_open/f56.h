#include f57.h
