#include f59.h
