/*
 * An alias stands for a declared variable, so both fast and speed lead to variable 4.
 */
#var speed 4
#flag moving 2
#define fast speed
