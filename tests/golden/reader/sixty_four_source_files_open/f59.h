#include f60.h
