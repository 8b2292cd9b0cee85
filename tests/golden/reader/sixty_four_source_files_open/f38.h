#include f39.h
