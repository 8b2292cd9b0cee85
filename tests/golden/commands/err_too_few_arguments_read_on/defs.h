[ Commands for a failing statement.
#action c18() 18
#action c0() 0
