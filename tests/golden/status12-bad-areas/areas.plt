plot file of an earlier run
