#action print (m) 101
%message 7 "Thirty-six.characters.stand.here.now and more"
