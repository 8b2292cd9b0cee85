#include f29.h
