' The first program: compile it with  build/zvc examples/hello.bas
print "Hello, world!"
