#include f35.h
