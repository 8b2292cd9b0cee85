#include f54.h
