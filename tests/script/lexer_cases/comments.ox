/* a /* b */ c */
x // line
#!/usr/bin/orvex run
y # z
