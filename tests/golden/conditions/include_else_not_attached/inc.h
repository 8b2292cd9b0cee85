/* The file ends at the closing brace with no else, leaving v to be declared elsewhere. */
if (v) {
:a
}
