#include f33.h
