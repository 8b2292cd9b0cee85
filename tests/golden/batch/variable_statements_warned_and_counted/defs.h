/*
 * Declares two variables, then begins a statement with one of them, followed by a word that is no
 * operator.
 */
#var counter 1
#var gold 2
counter bogus;
