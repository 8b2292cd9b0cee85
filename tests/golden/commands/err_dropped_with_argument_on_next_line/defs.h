[ Commands for a failing statement.
#action c4() 4
