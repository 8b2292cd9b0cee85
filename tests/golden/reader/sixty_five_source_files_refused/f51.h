#include f52.h
