#include f34.h
