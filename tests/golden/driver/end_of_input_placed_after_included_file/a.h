/* The only word is goto, so its label is still missing when this file ends. */
goto
