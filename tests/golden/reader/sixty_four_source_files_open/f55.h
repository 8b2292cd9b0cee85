#include f56.h
