ref Map<string, Map<string, int>>
