[ Commands for a failing statement.
#action c26() 26
#action c112() 112
