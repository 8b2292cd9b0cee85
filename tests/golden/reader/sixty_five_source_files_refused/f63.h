#include f64.h
