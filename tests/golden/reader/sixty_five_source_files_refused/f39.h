#include f40.h
