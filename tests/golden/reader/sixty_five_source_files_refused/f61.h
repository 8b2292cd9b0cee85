#include f62.h
