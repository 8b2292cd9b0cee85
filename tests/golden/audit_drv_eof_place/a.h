/* The file ends right after goto, so the statement is still waiting for its label when the input
   runs out. */
goto
