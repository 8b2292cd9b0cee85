/*
 * The test takes no arguments, so the condition below calls it with empty parentheses after this
 * declaration.
 */
#test have.key() 13
if (have.key()) {
:a
}
