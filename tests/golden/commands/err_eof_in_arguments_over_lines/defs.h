[ Commands for a failing statement.
#action c103() 103
