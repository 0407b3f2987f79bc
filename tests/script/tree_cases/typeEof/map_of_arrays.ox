ref Map<string,int[]>[]
