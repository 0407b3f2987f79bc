= /x/; ( /x/; , /x/; return /x/; [ /x/; ! /x/;
