#include f43.h
