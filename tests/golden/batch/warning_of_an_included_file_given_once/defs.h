/*
 * Declares one variable and ends in a bare word that nothing here declares.
 */
#var score 3
bogus
