' NEW in a field initialiser of a type without a name: the label of its hidden scope releases its name
type
=new