[ Commands for a failing statement.
#action c100() 100
#action c92() 92
