/* The whole file is one bare word, with no directive, label or parentheses around it. */
plugh
