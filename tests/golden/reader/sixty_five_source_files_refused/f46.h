#include f47.h
