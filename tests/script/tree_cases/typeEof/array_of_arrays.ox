int[][]
