[ Commands for the inventory and sound statements.
#action c92() 92
#action c93() 93
#action c94() 94
#action c95() 95
#action c96() 96
#action c97() 97
#action c98() 98
#action c99() 99
#action c100() 100
