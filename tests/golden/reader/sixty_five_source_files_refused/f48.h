#include f49.h
