Map<string, int[]>[]
