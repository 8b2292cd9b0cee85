/*
 * Declares flag 5 under a dotted name and gives it a short alias, so hm also reaches flag 5.
 */
#flag have.match 5
#define hm have.match
