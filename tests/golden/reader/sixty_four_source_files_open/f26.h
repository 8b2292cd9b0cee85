#include f27.h
