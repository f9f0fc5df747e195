' ON GOTO without a selector before a SUB that ends the module: the jump table goes with the tree pool
on goto
sub