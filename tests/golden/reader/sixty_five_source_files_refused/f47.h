#include f48.h
