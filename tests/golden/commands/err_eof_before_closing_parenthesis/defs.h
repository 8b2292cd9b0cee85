[ Commands for a failing statement.
#action c0() 0
