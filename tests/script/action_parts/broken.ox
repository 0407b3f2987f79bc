int count = ;
